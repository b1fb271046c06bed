/*
 * Adds a save command with four subcommands to a CLI11 app and carries them out on the settings
 * store in the data folder. AddSaveCommands only registers options and callbacks; when the command
 * line is parsed, a callback refuses a stray word, asks dataDir for the folder and calls Show,
 * Export, Import or Reset. Show and Export get their store from ReadStore, which opens it
 * read-only, while Import and Reset use OpenStore, which may report that a damaged save was moved
 * aside. Refusals go through Fail, which prints the message and throws the exit status out of the
 * parse.
 */
#include "apps/cli/SaveCommands.h"

#include "platform/runtime/Debug.h"
#include "platform/storage/SettingsExport.h"
#include "platform/storage/SettingsStore.h"
#include "progress/QVSaver.h"
#include "progress/UserData.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// 64 * 2^20 = 67,108,864 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t kMaxImportBytes = 64u << 20;
constexpr int kFailedExit = 1;
constexpr int kDamagedExit = 2;

using Engine::SettingEntry;
using Engine::SettingsStore;
using Engine::SettingType;

// Copied by value into the command callbacks. The streams are not owned, so they must outlive the
// parse that runs those callbacks.
struct Streams {
    std::ostream* out;
    std::ostream* err;
};

// Throws instead of calling exit, so destructors still run and the open store and any log capture
// are released on the way out. CLI11's App::exit turns the RuntimeError into the process status.
// Since this never returns, ReadStore can end without a return statement after its last call.
[[noreturn]] void Fail(const Streams& s, const std::string& message, int exitCode = kFailedExit) {
    *s.err << message << "\n";
    throw CLI::RuntimeError(exitCode);
}

// A JSON string literal, quotes included. The replace handler puts U+FFFD in place of invalid
// UTF-8, where the default handler would throw in the middle of a message.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Keys and values are the player's bytes; nothing unprintable reaches the terminal raw.
std::string Printable(const std::string& text) {
    // The bytes are read as unsigned, so those of a UTF-8 letter (0x80 and up) do not compare as
    // negative and count as control characters. One control byte is enough to have the whole text
    // quoted and escaped.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return Quoted(text);
    return text;
}

// The decrypted JSON of an encrypted record, when the value is one.
std::optional<nlohmann::ordered_json> Record(const SettingEntry& e) {
    // Yields nothing unless the value is a string, its key starts with the save file name, it
    // decrypts and the result parses as JSON. Show then falls back to the plain value.
    const auto* text = std::get_if<std::string>(&e.value);
    // rfind with position 0 can match only at the start of the key, so this is a prefix test.
    if (!text || e.key.rfind(QVSaver::SAVE_FILE_NAME, 0) != 0) return std::nullopt;
    Engine::ScopedLogCapture quiet; // a value that does not decrypt is reported below, not logged
    std::string json;
    if (!QVSaver::TryDecrypt(*text, json)) return std::nullopt;
    // With exceptions turned off, text that is not JSON comes back as a discarded value, which the
    // next line checks.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(json, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

std::filesystem::path StoreFile(const std::filesystem::path& dir) { return dir / SettingsStore::kFileName; }

// Opens the store for a command; the game may hold it, and then nothing is changed.
std::unique_ptr<SettingsStore> OpenStore(const Streams& s, const std::filesystem::path& dir) {
    Engine::ScopedLogCapture quiet; // the one message is the command's own, below
    auto store = SettingsStore::OpenInFolder(dir);
    // The store object exists even when the file could not be opened for keeping. Going on with
    // one that is not persistent would report an import or reset that never reached the disk.
    if (!store->IsPersistent())
        Fail(s, "save: cannot open the save in " + dir.string() + ": " + store->ProblemReason() +
                    "; nothing was changed.");
    // Only a notice: the command goes on with the store it was given.
    if (!store->MovedAsidePath().empty())
        *s.err << "save: the old save was damaged and has been moved to " << store->MovedAsidePath().string()
               << "\n";
    return store;
}

// Opens the store for a command that only looks at it; null when there is no save yet.
// Nothing on disk changes, not even a damaged file: the game sets that aside itself.
std::unique_ptr<SettingsStore> ReadStore(const Streams& s, const std::filesystem::path& dir,
                                         const std::string& command) {
    // Each problem either returns or ends in Fail, so a caller has to handle just two results: a
    // store, or null for a save that does not exist yet.
    SettingsStore::ReadOnlyOpen open = SettingsStore::OpenReadOnly(StoreFile(dir));
    switch (open.problem) {
    case SettingsStore::OpenProblem::None: return std::move(open.store);
    case SettingsStore::OpenProblem::Missing: return nullptr;
    case SettingsStore::OpenProblem::Damaged:
        Fail(s,
             command + ": the save " + StoreFile(dir).string() + " is damaged (" + open.reason +
                 ") and cannot be read. It was left as it is; the game will set it aside and start a new "
                 "save on its next start.",
             kDamagedExit);
    // There is no fall through from the case above, because Fail does not return. The same holds
    // for the cases below.
    case SettingsStore::OpenProblem::NewerVersion:
        Fail(s, command + ": cannot read the save " + StoreFile(dir).string() + ": " + open.reason + ".");
    case SettingsStore::OpenProblem::Busy:
        Fail(s, command + ": cannot read the save in " + dir.string() + " (" + open.reason +
                    "; is the game running?)");
    // Leaves the switch for the general message below, which gives the reason without suggesting
    // that the game is running.
    case SettingsStore::OpenProblem::Unreadable: break;
    }
    Fail(s, command + ": cannot read the save in " + dir.string() + " (" + open.reason + ")");
}

void Show(const Streams& s, const std::filesystem::path& dir, bool asJson) {
    std::vector<SettingEntry> entries;
    // Without a save the list stays empty: the JSON form then prints an empty "keys" array and the
    // text form says the save is empty.
    if (auto store = ReadStore(s, dir, "save show")) entries = store->Entries();

    // The JSON form is finished before the check for an empty list, so a script reading it gets a
    // valid document in either case.
    if (asJson) {
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        for (const SettingEntry& e : entries) {
            nlohmann::ordered_json item;
            item["key"] = e.key;
            item["type"] = Engine::SettingTypeName(Engine::TypeOf(e.value));
            // The visitor assigns the held alternative itself, so an int or float becomes a JSON
            // number and a string a JSON string.
            std::visit([&](const auto& v) { item["value"] = v; }, e.value);
            // Added next to "value", which keeps the stored, still encrypted text.
            if (auto record = Record(e)) item["record"] = std::move(*record);
            keys.push_back(std::move(item));
        }
        nlohmann::ordered_json doc;
        doc["keys"] = std::move(keys);
        *s.out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return;
    }

    if (entries.empty()) {
        *s.out << "The save in " << dir.string() << " is empty.\n";
        return;
    }
    // Measured on the printed form, since quoting makes a key longer: the three bytes a, tab, b
    // print as "a\tb", six characters with the quotes.
    std::size_t width = 0;
    for (const SettingEntry& e : entries)
        width = std::max(width, Printable(e.key).size());
    // setw holds for one output only, so it is set again for each key; the extra 2 keeps a gap
    // after the longest one.
    for (const SettingEntry& e : entries) {
        *s.out << std::left << std::setw(static_cast<int>(width) + 2) << Printable(e.key);
        // A decrypted record replaces the type and value columns, so the encrypted text is not
        // shown here.
        if (auto record = Record(e)) {
            *s.out << "record  " << record->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                   << "\n";
            continue;
        }
        *s.out << std::setw(8) << Engine::SettingTypeName(Engine::TypeOf(e.value));
        switch (Engine::TypeOf(e.value)) {
        case SettingType::Int: *s.out << std::get<int32_t>(e.value); break;
        // Nine significant digits tell any two floats apart; 0.1f prints as 0.100000001.
        case SettingType::Float: *s.out << std::setprecision(9) << std::get<float>(e.value); break;
        case SettingType::String:
            *s.out << Quoted(std::get<std::string>(e.value));
            // Such a key gets this far only when Record gave nothing for it, so the raw text above
            // is marked as not being a readable record.
            if (e.key.rfind(QVSaver::SAVE_FILE_NAME, 0) == 0) *s.out << "  (cannot be decrypted)";
            break;
        }
        *s.out << "\n";
    }
}

// The store's own files, compared by the folders they really are in: an export written over
// one of them would replace the save with a JSON file.
bool IsStoreFile(const std::filesystem::path& dir, const std::filesystem::path& file) {
    // True when the file names the store or one of its companions. With the data folder /d, both
    // /d/settings.db and /d/settings.db-wal match, and so does a link elsewhere that leads to
    // either. weakly_canonical also takes paths whose last parts do not exist yet, which is normal
    // for a new export.
    std::error_code ec;
    const std::filesystem::path store = std::filesystem::weakly_canonical(StoreFile(dir), ec);
    if (ec) return false;
    std::vector<std::filesystem::path> targets;
    // The name as given (its folder resolved), and where it leads when it is a link.
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec).parent_path(), ec);
    if (!ec) targets.push_back(folder / file.filename());
    // The call clears ec when it succeeds, so an error from the folder lookup above does not
    // reject this second target.
    if (auto resolved = std::filesystem::weakly_canonical(file, ec); !ec) targets.push_back(resolved);
    for (const std::filesystem::path& target : targets)
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            if (target == std::filesystem::path(store.string() + suffix)) return true;
    return false;
}

// The order matters: the target is checked first, then the save is read and turned into text, and
// only then is a file created. A damaged or busy save therefore ends the command before anything
// is written.
void Export(const Streams& s, const std::filesystem::path& dir, const std::filesystem::path& file) {
    if (IsStoreFile(dir, file))
        Fail(s, "save export: " + file.string() +
                    " is the save itself; choose another file. Nothing was "
                    "written.");
    std::unique_ptr<SettingsStore> store = ReadStore(s, dir, "save export");
    if (!store) store = SettingsStore::OpenInMemory(); // no save yet: an export with no keys
    const std::string json = Engine::ExportSettingsJson(*store);
    // Written beside the target and renamed, so an interrupted export leaves no half file.
    const std::filesystem::path temp = file.string() + ".part-" + std::to_string(::getpid());
    {
        // The process id in the name keeps two exports to the same target from writing into one
        // temporary file.
        std::ofstream outFile(temp, std::ios::binary | std::ios::trunc);
        outFile << json;
        // Closed before the check, because buffered bytes may reach the disk only now; a full disk
        // would otherwise show up in the destructor, where nobody looks.
        outFile.close();
        if (!outFile) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            Fail(s, "save export: cannot write " + file.string());
        }
    }
    std::error_code ec;
    // The temporary file sits in the target's own folder, so the rename stays on one file system
    // and replaces an existing export in a single step.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Fail(s, "save export: cannot write " + file.string() + ": " + ec.message());
    }
    *s.out << "Exported " << store->Entries().size() << " keys to " << file.string() << ".\n";
}

// Works from the file towards the store: size, reading, format, then each value. A failure in any
// of these leaves the save unopened, which is what lets the messages promise that it was not
// changed.
void Import(const Streams& s, const std::filesystem::path& dir, const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) Fail(s, "save import: cannot read " + file.string() + ": " + ec.message());
    // Tested before reading, so an oversized file is not loaded into memory.
    if (size > kMaxImportBytes)
        Fail(s, "save import: " + file.string() + " is too large to be a settings export");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream, which is failed when the file could not be opened. Copying an empty
    // file sets the fail bit on text instead, so an empty file goes on to the parser and is
    // refused there.
    if (!in) Fail(s, "save import: cannot read " + file.string());

    // Checked in full before the store is even opened.
    std::string error;
    const auto entries = Engine::ParseSettingsJson(text.str(), error);
    if (!entries)
        Fail(s, "save import: " + file.string() + " is not a valid settings export (" + error +
                    "); the save was not changed.");
    // A value the game could never have stored would be played as it is.
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const SettingEntry& e = (*entries)[i];
        // An empty answer means the value is acceptable; otherwise it is the reason, worded to
        // follow the key. The first bad entry ends the import, named by its index counted from 0.
        if (std::string why = UserData::CheckStoredValue(e.key, e.value); !why.empty()) {
            std::ostringstream value;
            std::visit([&value](const auto& v) { value << v; }, e.value);
            Fail(s, "save import: " + file.string() + " is not a valid settings export (entry " +
                        std::to_string(i) + " (" + Quoted(e.key) + "): " + Printable(e.key) + " " + why +
                        ", not " + Printable(value.str()) + "); the save was not changed.");
        }
    }
    auto store = OpenStore(s, dir);
    // Relies on ReplaceAll being all or nothing: when it answers false, the player is told that
    // the old keys are still there.
    if (!store->ReplaceAll(*entries))
        Fail(s, "save import: the save could not take the keys; it was not changed.");
    *s.out << "Imported " << entries->size() << " keys into " << StoreFile(dir).string() << ".\n";
}

void Reset(const Streams& s, const std::filesystem::path& dir) {
    // Answered before OpenStore, so a folder without a save is not opened for writing. This is not
    // a failure, and the exit status stays 0.
    if (!std::filesystem::exists(StoreFile(dir))) {
        *s.out << "There is no save in " << dir.string() << ".\n";
        return;
    }
    auto store = OpenStore(s, dir);
    // Counted first, since nothing is left to count after DeleteAll.
    const std::size_t count = store->Entries().size();
    if (!store->DeleteAll()) Fail(s, "save reset: the save could not be emptied.");
    *s.out << "Deleted all " << count << " keys of the save in " << dir.string() << ".\n";
}

} // namespace

void AddSaveCommands(CLI::App& app, std::function<std::filesystem::path()> dataDir, std::ostream& out,
                     std::ostream& err) {
    // Captured by value below, because the callbacks run after this function has returned. The
    // option targets are shared pointers for the same reason: CLI11 keeps references to the
    // pointed-to values, and the captured copies keep them alive.
    const Streams s{&out, &err};
    CLI::App* save = app.add_subcommand("save", "Show, export, import or reset the saved progress");
    // A word that is no command lands here (hidden), so that the refusal can name it and the
    // commands there are.
    auto stray = std::make_shared<std::string>();
    save->add_option("COMMAND", *stray)->group("");
    // Zero is allowed so that a bare "save" reaches the callback below and gets its message
    // instead of CLI11's own.
    save->require_subcommand(0, 1);
    save->callback([s, save, stray] {
        // With a subcommand present there is nothing to do here; a stray word is then refused by
        // that subcommand's callback.
        if (!save->get_subcommands().empty()) return;
        Fail(s, (stray->empty() ? std::string("save: a command is needed")
                                : "save: \"" + Printable(*stray) + "\" is not a command") +
                    "; the commands are show, export, import and reset (see save --help)");
    });
    // Has to come first in each subcommand's callback, before the save is touched: "save foo
    // reset" must stop with "foo" was not expected, not delete the keys.
    const auto refuseStray = [s, stray](const char* command) {
        if (!stray->empty())
            Fail(s, std::string(command) + ": \"" + Printable(*stray) + "\" was not expected");
    };
    save->footer("Exit status: 0 done; 1 failed and the save was not changed; 2 the save is damaged: "
                 "show and export leave it as it is, the game sets it aside when it next starts.");

    CLI::App* show = save->add_subcommand(
        "show",
        "Every stored key with its type and value; changes nothing (exit status 2: the save is damaged)");
    auto asJson = std::make_shared<bool>(false);
    show->add_flag("--json", *asJson, "Print the keys as JSON");
    // dataDir is called only when the command runs, so it can depend on options read in the same
    // parse.
    show->callback([s, dataDir, asJson, refuseStray] {
        refuseStray("save show");
        Show(s, dataDir(), *asJson);
    });

    CLI::App* exportCmd = save->add_subcommand(
        "export",
        "Write the whole save to a JSON file; changes nothing (exit status 2: the save is damaged)");
    auto exportFile = std::make_shared<std::string>();
    exportCmd->add_option("FILE", *exportFile, "The file to write")->required();
    exportCmd->callback([s, dataDir, exportFile, refuseStray] {
        refuseStray("save export");
        Export(s, dataDir(), *exportFile);
    });

    CLI::App* importCmd =
        save->add_subcommand("import", "Replace the save with the keys of an exported file");
    auto importFile = std::make_shared<std::string>();
    // Required, so the parse fails before the callback when no file is named.
    importCmd->add_option("FILE", *importFile, "The exported file")->required();
    importCmd->callback([s, dataDir, importFile, refuseStray] {
        refuseStray("save import");
        Import(s, dataDir(), *importFile);
    });

    CLI::App* reset = save->add_subcommand("reset", "Delete every key of the save");
    reset->callback([s, dataDir, refuseStray] {
        refuseStray("save reset");
        Reset(s, dataDir());
    });
}

void AddSaveCommands(CLI::App& app, std::function<std::filesystem::path()> dataDir) {
    AddSaveCommands(app, std::move(dataDir), std::cout, std::cerr);
}
