#pragma once

/// Saves the memory of this process in numbered slots, and puts it back. The game has no way of
/// saving a run, and a fork for every tap that is tried costs many times more than playing it.
///
/// All memory is write-protected at first, and a page joins what is saved when it is first written
/// to; a run touches few. This is only for a process that does nothing else: it has one thread and
/// the C library's own allocator (so no sanitizer), and reads no more files.
namespace korvath::lab::rewinder {

inline constexpr int SLOTS = 2000;

/// Call it once. The stack is saved from `outer_frames` outwards; what lies within is left alone.
void start(void* outer_frames);
void save(int slot);
void restore(int slot);

}  // namespace korvath::lab::rewinder
