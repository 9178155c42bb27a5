#pragma once

// The game speaks Japanese, and so does Qt in its dialogs, whatever the user's locale.
namespace platform {

// Installs Qt's Japanese catalogue and the few texts it lacks, and makes Japanese the default
// locale, which names the types of files. Once, right after the application object is made.
void SpeakJapanese();

}  // namespace platform
