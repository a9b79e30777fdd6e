#pragma once
// A point of the traffic kit's lane graph that a traffic light controls: the
// lane, the connector of that lane (-1 for a point of the lane itself) and the
// point's index.
namespace ronda {

struct TSPointReference {
  int lane = 0;
  int connector = -1;
  int point = 0;
};

}  // namespace ronda
