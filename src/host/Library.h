#pragma once
// The library's entry points, called by the host with C linkage. DBSync adopts the host's session
// (its second argument is the host's dbserver::Session); Ex_F_FechamentoViagem opens the trip
// list; LibExit releases the shared objects. A call that fails returns nonzero and leaves its
// message for LibLastError; no exception crosses into the host.

#define FV_EXPORT extern "C" __attribute__((visibility("default")))

FV_EXPORT int DBSync(void* unused1, void* hostSession, void* unused3);
FV_EXPORT int Ex_F_FechamentoViagem(void* unused, int modal);
FV_EXPORT int LibExit();
FV_EXPORT const char* LibLastError();

// The steps of the entry points, for the library's own tests.
namespace library {
void load();
void sync(void* hostSession);
void openTripList(bool modal);
void release();
bool loaded();
} // namespace library
