#pragma once
// The events file: every analytics, social and publisher event as one JSON line in
// events.jsonl in the data folder:
//   {"sdk":"analytics","name":"progression","fields":{...},"game_time":1.25,"wall_time":"...Z"}
// Fields keep the order they were given in. Nothing leaves the machine.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class EventLog {
public:
    static constexpr const char* kFileName = "events.jsonl";
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static void Append(const std::string& sdk, const std::string& name, const Fields& fields);
    // The file written to; empty when there is no data folder (nothing is written).
    static std::filesystem::path Path();
    static int Count(); // events appended in this runtime
};

// The data folder the services use: the one set here, else the folder of the open
// settings store when it lives on disk, else none.
class DataFolder {
public:
    static void Set(const std::filesystem::path& dir);
    static std::filesystem::path Get();
};

} // namespace Engine
