#include "apps/quizzaroo/BankCommand.h"

#include "platform/runtime/Resources.h"
#include "questions/TheTriviaHandler.h"
#include "questions/TriviaBankCheck.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

struct Shipped {
    const char* resource;
    int minimum;
};
const Shipped kShipped[] = {{TheTriviaHandler::EASY_FILE, 900},
                            {TheTriviaHandler::MEDIUM_FILE, 900},
                            {TheTriviaHandler::HARD_FILE, 600},
                            {TheTriviaHandler::FUN_FILE, 600}};

void PrintText(const BankReport& r) {
    std::printf("%s: %s, %d questions, %zu skipped\n", r.file.c_str(), r.loaded ? "loaded" : "NOT LOADED",
                r.questions, r.skipped.size());
    if (!r.topics.empty()) {
        std::printf("  topics:");
        for (const auto& [name, n] : r.topics)
            std::printf(" %s %d", name.c_str(), n);
        std::printf("\n");
    }
    for (const auto& [line, reason] : r.skipped)
        std::printf("  skipped line %d: %s\n", line, reason.c_str());
    for (const std::string& n : r.notes)
        std::printf("  note: %s\n", n.c_str());
    for (const BankProblem& p : r.problems)
        std::printf("  %s:%d: %s: %s\n", r.file.c_str(), p.line, p.rule.c_str(), p.message.c_str());
}

void PrintJson(const BankReport& r) {
    nlohmann::json j;
    j["file"] = r.file;
    j["loaded"] = r.loaded;
    j["questions"] = r.questions;
    j["skipped"] = r.skipped.size();
    j["skipped_lines"] = nlohmann::json::array();
    for (const auto& [line, reason] : r.skipped)
        j["skipped_lines"].push_back({{"line", line}, {"reason", reason}});
    j["topics"] = r.topics;
    j["problems"] = nlohmann::json::array();
    for (const BankProblem& p : r.problems)
        j["problems"].push_back({{"line", p.line}, {"rule", p.rule}, {"message", p.message}});
    j["notes"] = r.notes;
    j["ok"] = r.Ok();
    std::printf("%s\n", j.dump().c_str());
}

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
                r.file = rel;
                r.problems.push_back({0, "missing", "not found under " + Engine::Resources::Root().string()});
            }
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
        allOk = allOk && r.Ok();
        json ? PrintJson(r) : PrintText(r);
    }
    return allOk ? 0 : 1;
}

} // namespace

void AddBankCommands(CLI::App& app) {
    CLI::App* bank = app.add_subcommand("bank", "Question bank tools");
    bank->require_subcommand(1);
    CLI::App* check = bank->add_subcommand("check", "Check question banks (default: the four shipped banks)");
    auto files = std::make_shared<std::vector<std::string>>();
    auto json = std::make_shared<bool>(false);
    check->add_option("files", *files, "Bank files to check");
    check->add_flag("--json", *json, "One JSON object per file");
    check->callback([files, json] { throw CLI::RuntimeError(RunCheck(*files, *json)); });
}
