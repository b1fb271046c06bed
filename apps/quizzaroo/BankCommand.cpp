/*
 * Checks question banks and prints one report for each, as text or JSON. RunCheck gathers the
 * reports, from the named files or from the shipped table when none are named, lets the checker
 * add notes across all of them, and only then prints. The callback hands the result to the caller
 * as an exit status: 0 when each report is Ok, otherwise 1.
 */
#include "apps/quizzaroo/BankCommand.h"

#include "platform/runtime/Resources.h"
#include "questions/TheTriviaHandler.h"
#include "questions/TriviaBankCheck.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// The resource is named without its extension; RunCheck adds ".txt" for the report.
struct Shipped {
    const char* resource;
    int minimum;
};
const Shipped kShipped[] = {{TheTriviaHandler::EASY_FILE, 900},
                            {TheTriviaHandler::MEDIUM_FILE, 900},
                            {TheTriviaHandler::HARD_FILE, 600},
                            {TheTriviaHandler::FUN_FILE, 600}};

int RunCheck(const std::vector<std::string>& files, bool json) {
    TriviaBankCheck checker;
    std::vector<BankReport> reports;
    if (files.empty()) {
        for (const Shipped& s : kShipped) {
            const std::string rel = std::string(s.resource) + ".txt";
            auto text = Engine::Resources::LoadText(s.resource);
            BankReport r;
            if (text) {
                r = checker.Check(rel, *text);
            } else {
                // An unreadable bank becomes a report with a problem instead of ending the run, so
                // the other banks are still checked.
                r.file = rel;
                r.problems.push_back({0, "missing", "not found under " + Engine::Resources::Root().string()});
            }
            // Applied to shipped banks only; files named by the user are not held to a minimum.
            checker.CheckShipped(r, s.minimum);
            reports.push_back(std::move(r));
        }
    } else {
        for (const std::string& f : files) {
            std::ifstream in(f, std::ios::binary);
            BankReport r;
            if (!in) {
                r.file = f;
                r.problems.push_back({0, "missing", "cannot read the file"});
            } else {
                std::ostringstream ss;
                ss << in.rdbuf();
                r = checker.Check(f, ss.str());
            }
            reports.push_back(std::move(r));
        }
    }
    // Notes need every file read first: a question in one may give away an answer in another.
    checker.NoteAcrossFiles(reports);
    bool allOk = true;
    for (const BankReport& r : reports) {
        // One failed report keeps allOk false, but the loop goes on so that each report is
        // printed.
        allOk = allOk && r.Ok();
        const std::string shown = json ? TriviaBankCheck::ToJson(r) + "\n" : TriviaBankCheck::ToText(r);
        // Written by length, so a percent sign in a question is not taken for a format.
        std::fwrite(shown.data(), 1, shown.size(), stdout);
    }
    return allOk ? 0 : 1;
}

} // namespace

void AddBankCommands(CLI::App& app) {
    CLI::App* bank = app.add_subcommand("bank", "Question bank tools");
    bank->require_subcommand(1);
    CLI::App* check = bank->add_subcommand("check", "Check question banks (default: the four shipped banks)");
    // Shared with the callback, which runs during the parse, after this function has returned.
    auto files = std::make_shared<std::vector<std::string>>();
    auto json = std::make_shared<bool>(false);
    check->add_option("files", *files, "Bank files to check");
    check->add_flag("--json", *json, "One JSON object per file");
    // Thrown on success as well: the exception is what carries the status, 0 included, out of the
    // parse.
    check->callback([files, json] { throw CLI::RuntimeError(RunCheck(*files, *json)); });
}
