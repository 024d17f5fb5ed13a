#pragma once
// `vantorel replay FILE [--window] [--speed X] [--state-out F] [--screenshot F]`:
// plays a recorded game again, without network or adverts, and prints its
// final score, the number of games begun and the hash of the final state.
// Exit status: 0 when the replay kept to a whole record of this build; 3
// when it parted from the record; 4 when the file stops early (damaged or
// cut short: it is replayed up to the last frame it holds whole); 5 when the record
// comes from another build; 2 for a bad command line or an unreadable file.
namespace app {

int runReplayCommand(int argc, char** argv);  // the arguments after "replay"

}  // namespace app
