#pragma once
// Which build this is: the commit (with a digest of uncommitted changes),
// the compiler and the build type. The game's physics is deterministic for
// one build; a replay recorded by another may play out differently.
namespace app {
const char* buildIdentity();
}
