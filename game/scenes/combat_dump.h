#pragma once
// The automation dump's "combat" section: the criminals alive by behaviour
// pattern, the officer's health and pistol, and the hostage.
namespace ronda {
void RegisterCombatDumpSection();
}  // namespace ronda
