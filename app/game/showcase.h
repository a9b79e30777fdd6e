#pragma once
// The "showcase" scene: a small lot for looking at what the engine can show.
namespace ronda {
void RegisterShowcaseScene();
}
