#pragma once
namespace ronda {
/// Registers the automation dump's "net" section (online play).
void RegisterNetDumpSection();
}  // namespace ronda
