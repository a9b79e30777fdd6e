#pragma once
// The network identity of a scene object: its view id and owner, the remote
// calls it sends and receives, and the observed streams of its components.
// Scene views have fixed ids below 1000 and no owner; views of network objects
// belong to the player whose actor number × 1000 their id starts at.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/kits/net/room_client.h"
#include "engine/wire/codec.h"

namespace ronda {

using NetArgs = std::vector<wire::Value>;

/// A component that handles remote calls sent to its object's view.
class INetRpcHandler {
 public:
  virtual ~INetRpcHandler() = default;
  /// True when the call was this component's.
  virtual bool OnNetRpc(const std::string& name, const NetArgs& args, int sender) = 0;
};

/// A component whose state the owner streams to the others.
class INetObserved {
 public:
  virtual ~INetObserved() = default;
  virtual void OnSerializeWrite(wire::Writer& w) = 0;
  /// False when the bytes do not fit the component (the rest is skipped).
  virtual bool OnSerializeRead(wire::Reader& r) = 0;
};

class NetView : public Component {
 public:
  int viewId = 0;
  int ownerActor = 0;   // 0: a scene view
  float sendRate = 20;  // streams per second

  bool IsMine() const;
  bool IsSceneView() const { return viewId < wire::kViewIdsPerActor; }
  /// The owning player (null for scene views or once the owner left).
  const net::NetPlayer* Owner() const;
  std::string OwnerNickname() const;

  /// Sends a call. All and AllBuffered run here at once and go to the others,
  /// MasterClient runs here when this client is the master.
  void RPC(const std::string& name, net::RpcTarget target, const NetArgs& args = {});
  void RPCTo(int actor, const std::string& name, const NetArgs& args = {});
  /// Runs a received call on this object's handlers.
  void Receive(const std::string& name, const NetArgs& args, int sender);
  void ReceiveStream(const wire::Bytes& data);
  void SetViewId(int id);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  float nextSend_ = 0;
  bool registered_ = false;
};

/// Reads an argument as a type, with a fallback when it is missing or another kind.
int ArgInt(const NetArgs& a, size_t i, int fallback = 0);
float ArgFloat(const NetArgs& a, size_t i, float fallback = 0);
bool ArgBool(const NetArgs& a, size_t i, bool fallback = false);
std::string ArgString(const NetArgs& a, size_t i);
const wire::Bytes* ArgBytes(const NetArgs& a, size_t i);
std::vector<int32_t> ArgInts(const NetArgs& a, size_t i);

}  // namespace ronda
