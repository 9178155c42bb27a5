#pragma once

// The media framework movies are played with, started on first use (never before main()).
namespace platform {

// False when the framework cannot start; later calls give the same answer.
bool StartMediaFramework();

}  // namespace platform
