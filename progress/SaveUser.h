#pragma once
// One opponent of the running tournament: a plain record kept over the rounds of a level.
#include <string>

class SaveUser {
public:
    SaveUser() { ResetMe(); }

    std::string name; // empty: no name chosen yet
    int id;           // country entry (flag and icon); -1: an empty record
    int prefabID;     // body model; -1 none
    int colID;        // body colour; -1 none

    void ResetMe() {
        name.clear();
        id = -1;
        prefabID = -1;
        colID = -1;
    }
    bool IsDefault() const { return id == -1; }
    bool operator==(const SaveUser&) const = default;
};
