#pragma once
// Puts a downloaded update in place so that a program killed at any moment leaves either the old
// or the new package in use, never a mix.
//
// The downloaded files wait in a staging folder of the download cache. Installing first writes a
// journal naming every move (staged file -> place in the persistent resource folder) and every file
// to delete, and renames it into place: that rename is the moment the update counts as installed.
// Then the moves are made, each an atomic rename within one file system, and the journal is
// removed. RecoverAll(), run before the asset table is read, finishes a journal that a killed
// program left behind; an unfinished journal (never renamed into place) is simply dropped.
#include <string>
#include <vector>

class ResUpdateInstaller {
 public:
  struct Move {
    std::string from, to;
  };
  static std::string JournalPath();
  // False (nothing changed) when the journal cannot be written; otherwise the moves are made and
  // true is returned unless a move failed (the journal then stays for the next recovery).
  static bool Install(const std::vector<Move>& moves, const std::vector<std::string>& deletes);
  // Finishes a committed journal; true when there was none or it was finished.
  static bool RecoverAll();

 private:
  static bool Apply(const std::vector<Move>& moves, const std::vector<std::string>& deletes);
};
