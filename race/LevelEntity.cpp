/*
 * Runs one race stage: it gathers gates and opponents, deals the questions and keeps the runners
 * ranked. SetUp comes first, and its steps build on each other. After that OnUpdate moves the
 * opponents, re-sorts m_rankList and retires gates left behind, while the question methods hand
 * out gates in list order. m_oppCharacters keeps the whole field, whereas m_rankList holds the
 * runners being ranked, so the revive methods check it and put missing runners back.
 * UpdateWinUsers saves the opponents that go through, and SetUp reads the saved users back when
 * the last round is not 0.
 */
#include "race/LevelEntity.h"

#include "modes/LevelBasketballEntity.h"
#include "modes/LevelBossEntity.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "progress/UserData.h"
#include "questions/AnswerGate.h"
#include "questions/QuestionDealer.h"
#include "questions/QuestionGate.h"
#include "questions/SpecialQuestionAnimGate.h"
#include "qv/CombineEffect.h"
#include "race/FinishLine.h"
#include "race/LevelColors.h"
#include "race/LevelManager.h"
#include "race/Randomizer.h"
#include "racers/LevelOppPosMarkers.h"
#include "racers/OppPlayer.h"
#include "racers/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

// Sections: lifetime | set-up and questions | question order | per-frame | ranking | placing

namespace {
// A modulo of zero or less answers 0 without using up a random number; otherwise the result lies
// in 0 to modulo - 1.
int Draw(int modulo) { return modulo > 0 ? Engine::Random::Range(0, 1000000) % modulo : 0; }
} // namespace

// ---------------------------------------------------------------- lifetime

void LevelEntity::Awake() {
    if (!m_finishHandler) m_finishHandler = gameObject()->GetComponentInChildren<FinishLineHandler>(true);
    if (!m_posMarkers) m_posMarkers = gameObject()->GetComponentInChildren<LevelOppPosMarkers>(true);
}

void LevelEntity::OnDestroy() {
    // The materials are shared assets: give them their own colours back.
    if (!m_colorsRemembered) return;
    if (m_bgMat) m_bgMat->color = m_orgBGCol;
    if (m_carMat) m_carMat->color = m_orgCarCol;
}

void LevelEntity::RandomBGColor(const FogColor* fogColor) {
    // The materials' own colours must be read before the tint below, because OnDestroy writes
    // these values back. They are remembered even when no scheme is given.
    if (m_bgMat) m_orgBGCol = m_bgMat->color;
    if (m_carMat) m_orgCarCol = m_carMat->color;
    m_colorsRemembered = m_bgMat || m_carMat;
    if (!fogColor) return;
    if (m_bgMat) m_bgMat->color = fogColor->BGCol;
    if (m_carMat && !FogColor::IsBlack(fogColor->CarCol)) m_carMat->color = fogColor->CarCol;
    // These two statics outlive the level object, and FogSettings picks them up when it wakes and
    // starts.
    FogSettings::_overrideCol = fogColor->FogCol;
    FogSettings::_cameraCol = fogColor->CamCol;
}

// ---------------------------------------------------------------- set-up and questions

void LevelEntity::SetUp(LevelManager* lvlManager) {
    // The question positions are noted before play moves them on, so that Replay can put them
    // back.
    m_startEasy = UserData::GetEasyStartIndex();
    m_startMedium = UserData::GetMediumStartIndex();
    m_startHard = UserData::GetHardStartIndex();
    m_startFun = UserData::GetFunStartIndex();
    m_levelSpecial = GetComponent<LevelSpecialEntity>();
    m_levelBoss = GetComponent<LevelBossEntity>();
    m_levelBasketball = GetComponent<LevelBasketballEntity>();

    // Round 0 begins with an empty user list; later rounds continue with the users that
    // UpdateWinUsers saved.
    if (UserData::GetLastRound() == 0)
        UserData::ClearUsers();
    else
        UserData::GetSaveUsers();

    if (m_finishHandler && m_finishHandler->m_cameraTM)
        m_finishHandler->m_cameraTM->gameObject()->SetActive(false);

    m_oppCharacters.clear();
    if (m_posMarkers) {
        for (OppPlayer* o :
             m_posMarkers->CreateOpps(Randomizer::GetCharacterNumber(UserData::GetLastLevel(), true), this))
            m_oppCharacters.emplace_back(o);
    }

    m_questionGates.clear();
    std::vector<QuestionGate*> gates = gameObject()->GetComponentsInChildren<QuestionGate>(true);
    // The sorted order is the order of the questions: GetNextQuestion, IsLastQuestion and the
    // pickup placing all go by list position. The stable sort keeps gates that compare equal in
    // the order they were found.
    std::stable_sort(gates.begin(), gates.end(), [](const QuestionGate* a, const QuestionGate* b) {
        return QuestionGateCompare(a, b) < 0;
    });
    for (QuestionGate* g : gates)
        m_questionGates.emplace_back(g);

    // Needs the sorted gates from above, and runs before the opponents are set up.
    AssignQuestions();

    for (const auto& o : m_oppCharacters)
        o->SetUp(this);

    m_rankList.clear();
    std::vector<int> drawnCountry;
    for (const auto& o : m_oppCharacters) {
        // A country is drawn for each opponent, even one with a saved id, so that drawnCountry and
        // m_oppCharacters share the same index further down.
        m_rankList.emplace_back(o.Get());
        drawnCountry.push_back(ResourcesManager::GetRandomCountry());
    }
    if (lvlManager && lvlManager->m_player) {
        m_player = lvlManager->m_player.Get();
        m_rankList.emplace_back(m_player.Get());
    }

    ResourcesManager* rs = LevelManager::Resources();
    std::vector<std::string> usedNames;
    for (size_t i = 0; i < m_oppCharacters.size(); ++i) {
        OppPlayer* o = m_oppCharacters[i].Get();
        // An id of -1 marks an opponent without a saved user, which takes its drawn country as id;
        // the others keep theirs from round to round.
        const int id = o->m_saveUser.id != -1 ? o->m_saveUser.id : drawnCountry[i];
        ResourcesManager::User entry;
        if (rs) entry = rs->GetUser(id);
        entry.m_id = id;
        o->SetUserData(entry, ResourcesManager::GetRandomName(id, usedNames));
    }
    // The tournament list holds the records as the runners race with them: body, colour,
    // country and name are all settled by now.
    std::vector<SaveUser> records;
    for (const auto& o : m_oppCharacters)
        records.push_back(o->m_saveUser);
    UserData::AddUsers(records);

    UpdateRank();
    // The list has just been sorted, so its back is the runner furthest behind. GetRankProgress
    // measures the track from here.
    if (!m_rankList.empty()) m_startPos = m_rankList.back()->transform()->position();

    if (LevelSpecialEntity* sp = m_levelSpecial.Get()) {
        // The stage's timer stands where the gates' middle posts would split it.
        for (const auto& g : m_questionGates)
            if (g) {
                g->ShowCenterPost(false);
                g->ShowAnswers(false);
            }
        // The stage gate starts on the leading runner's question, which is why this waits until
        // UpdateRank has run.
        if (SpecialQuestionAnimGate* gate = sp->GetGate()) {
            CharacterEntity* first = GetFirstCharacter();
            gate->SetCurrGate(first ? first->GetCurrQuestion() : nullptr,
                              LevelManager::I ? LevelManager::I->m_coinRewared : 0);
        }
    }
}

// Fills the gates for the whole stage in one go. The four indexes count the questions used per
// kind and are reset first, so without a question bank Win reports zeros.
void LevelEntity::AssignQuestions() {
    TheTriviaHandler* bank = TheTriviaHandler::Instance();
    const int n = static_cast<int>(m_questionGates.size());
    m_easyQuesIndex = m_mediumQuesIndex = m_hardQuesIndex = m_funQuesIndex = 0;
    if (!bank) return;
    // These stages begin with empty gates; GetNextQuestion draws a question when the player is
    // sent to one.
    if (IsSpecialMode() || IsBasketballMode()) {
        for (const auto& g : m_questionGates)
            g->ResetTrivia();
        return;
    }
    const float diff = Randomizer::GetDiff(-1.0f);
    QuesCounts counts;
    std::vector<const Trivia*> batch = IsBossMode() ? QuestionDealer::BossBatch(*bank, n, diff, counts)
                                                    : QuestionDealer::NormalBatch(*bank, n, diff, counts);
    // The counts are copied before FillUp, which is not given them, so questions added there do
    // not move the indexes that Win passes on.
    m_easyQuesIndex = counts.easy;
    m_mediumQuesIndex = counts.medium;
    m_hardQuesIndex = counts.hard;
    m_funQuesIndex = counts.fun;
    QuestionDealer::FillUp(*bank, batch, n, diff);
    QuestionDealer dealer(UserData::GetLastLevel(), UserData::GetLastRound());
    const std::vector<const Trivia*> dealt = dealer.Deal(batch, n);
    for (size_t i = 0; i < dealt.size(); ++i)
        m_questionGates[i]->SetTrivia(dealt[i]);
    if (IsBossMode() && !batch.empty()) {
        // Drawn from the whole batch, so nothing here keeps the revive question apart from those
        // already dealt to gates.
        const int k = dealer.NextIndex(static_cast<int>(batch.size()));
        m_reviveQues.CopyFrom(*batch[static_cast<size_t>(k)]);
    }
}

int LevelEntity::GetRandomQues(int64_t& seed, int count) { return QuestionDealer::DrawIndex(seed, count); }

void LevelEntity::Win() {
    // Other kinds of run leave the question positions as they are.
    if (!IsNormalRun()) return;
    QuestionDealer::OnRoundWon({m_easyQuesIndex, m_mediumQuesIndex, m_hardQuesIndex, m_funQuesIndex});
}

void LevelEntity::Replay() {
    // Goes back to the positions noted in SetUp, so a repeated basketball stage does not use up
    // questions.
    if (!IsBasketballMode()) return;
    UserData::SetEasyStartIndex(m_startEasy);
    UserData::SetMediumStartIndex(m_startMedium);
    UserData::SetHardStartIndex(m_startHard);
    UserData::SetFunStartIndex(m_startFun);
}

// ---------------------------------------------------------------- question order

QuestionGate* LevelEntity::GetNextQuestion(QuestionGate* currGate, bool isPlayer) {
    if (m_questionGates.empty()) return nullptr;
    QuestionGate* next = nullptr;
    if (!currGate) {
        next = m_questionGates.front().Get();
        if (isPlayer) m_quesIndex = 0;
    } else {
        auto it =
            std::find_if(m_questionGates.begin(), m_questionGates.end(),
                         [currGate](const Engine::Ref<QuestionGate>& g) { return g.Get() == currGate; });
        if (it != m_questionGates.end() && std::next(it) != m_questionGates.end())
            next = std::next(it)->Get();
    }
    if (!next && IsBasketballMode()) {
        next = m_questionGates.back().Get();
        // The last gate is used over and over here, so its old question is dropped and the block
        // below draws a new one.
        if (isPlayer && next) next->ResetTrivia();
    }
    // Only the player's call draws from the bank; a gate that already has a valid question keeps
    // it.
    if (next && isPlayer && !next->GetTrivia().IsValid()) {
        if (TheTriviaHandler* bank = TheTriviaHandler::Instance())
            if (const Trivia* t = bank->GetTrivia(Randomizer::GetDiff(-1.0f), m_quesIndex))
                next->SetTrivia(t);
        // Moves on even if the bank had nothing to give, so the next draw asks for another index.
        ++m_quesIndex;
    }
    return next;
}

bool LevelEntity::GetNextQuestion() {
    // The loop walks a copy, so a runner's reaction may add to or remove from m_rankList without
    // breaking the iteration.
    auto snapshot = m_rankList;
    for (const auto& c : snapshot)
        if (c) c->GetNextQuestion();
    CharacterEntity* first = GetFirstCharacter();
    if (LevelSpecialEntity* sp = m_levelSpecial.Get()) {
        if (first && first->GetCurrQuestion() && sp->GetGate())
            sp->GetGate()->SetCurrGate(first->GetCurrQuestion(),
                                       LevelManager::I ? LevelManager::I->m_coinRewared : 0);
        // True means the special stage has run out of questions, judged by the leading runner
        // alone; an empty ranking counts as run out too. Other stages answer false.
        return !first || !first->GetCurrQuestion();
    }
    return false;
}

void LevelEntity::SkipQuestion() {
    auto snapshot = m_rankList;
    for (const auto& c : snapshot)
        if (c) c->GetNextQuestion();
}

bool LevelEntity::IsLastQuestion(const QuestionGate* question) const {
    return !m_questionGates.empty() && m_questionGates.back().Get() == question;
}

QuestionGate* LevelEntity::GetQuestionByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_questionGates.size())) return nullptr;
    return m_questionGates[static_cast<size_t>(index)].Get();
}

// ---------------------------------------------------------------- per-frame

void LevelEntity::OnGameStart() {
    for (const auto& c : m_rankList)
        if (c) c->OnGameStart();
}

void LevelEntity::CheckResult() {
    // A copy again, since checking results may take runners out of the ranking.
    auto snapshot = m_rankList;
    for (const auto& c : snapshot)
        if (c) c->CheckResult(this);
}

// Opponents move before the ranking is sorted, so the ranks reflect this frame's positions.
void LevelEntity::OnUpdate() {
    for (const auto& o : m_oppCharacters)
        if (o) o->OnUpdate();
    // Runners on the boss stage stand in one row: their order changes only when some drop
    // out, and the player's place is the one its answers gave it, never a z that ties.
    if (!IsBasketballMode() && !IsBossMode()) UpdateRank();
    const CharacterEntity* player = m_player.Get();
    if (!player) return;
    const float pz = player->transform()->position().z;
    // A gate is retired once it lies more than 15 units behind the player: with the player at z
    // 100, those below z 85 go.
    for (const auto& g : m_questionGates)
        if (g && !g->IsDisabled() && pz - 15.0f > g->transform()->position().z) g->SetDisabled();
}

void LevelEntity::UpdateRoot() {
    for (const auto& c : m_rankList)
        if (c) c->FixedRoot();
}

void LevelEntity::OnPlayerFinished() {
    for (const auto& o : m_oppCharacters)
        if (o) o->SetPlayerFinished();
}

void LevelEntity::SetFreezing() {
    for (const auto& o : m_oppCharacters)
        if (o) o->SetFreezing();
}

void LevelEntity::UnFreezing() {
    for (const auto& o : m_oppCharacters)
        if (o) o->UnFreezing();
}

void LevelEntity::BonusFinish() {
    for (const auto& c : m_rankList)
        if (c) c->BonusFinish();
}

void LevelEntity::SetTimeOut() {
    for (const auto& c : m_rankList)
        if (c) c->OnTimeOut();
}

// Brings the listed runners back to their feet and into the ranking, skipping any still listed
// there so none is ranked twice. New entries go to the back until the next sort, and the caller's
// list ends up empty.
void LevelEntity::ReviveFallen(std::vector<Engine::Ref<CharacterEntity>>& fallen) {
    for (const auto& ref : fallen) {
        CharacterEntity* c = ref.Get();
        if (!c) continue;
        c->ForceRevive();
        if (std::none_of(m_rankList.begin(), m_rankList.end(),
                         [c](const Engine::Ref<CharacterEntity>& r) { return r.Get() == c; }))
            m_rankList.emplace_back(c);
    }
    fallen.clear();
}

void LevelEntity::BlastAt(CombineEffect* effect, const CharacterEntity* runner) {
    if (!effect || !runner) return;
    // Stopping first lets an effect that is still playing start afresh at the new place.
    effect->Stop(true);
    effect->Play(runner->transform()->position(), nullptr);
}

void LevelEntity::Revive(QuestionGate* questionGate, int coins) {
    if (questionGate) {
        // AssignQuestions sets this question aside on boss stages only; elsewhere the bank
        // supplies the next one.
        if (m_reviveQues.IsValid()) {
            questionGate->SetTrivia(&m_reviveQues);
        } else if (TheTriviaHandler* bank = TheTriviaHandler::Instance()) {
            if (const Trivia* t = bank->GetTrivia(Randomizer::GetDiff(-1.0f), m_quesIndex))
                questionGate->SetTrivia(t);
            ++m_quesIndex;
        }
    }
    // Opponents are revived on special and boss stages only.
    if (LevelSpecialEntity* sp = m_levelSpecial.Get()) {
        if (sp->GetGate()) sp->GetGate()->Revive(questionGate, coins);
        for (const auto& o : m_oppCharacters)
            if (o) o->Revive();
    } else if (IsBossMode()) {
        for (const auto& o : m_oppCharacters)
            if (o) o->Revive();
    }
    // The player may have dropped out of the ranking by now; the check keeps a second entry from
    // being added.
    if (m_player &&
        std::none_of(m_rankList.begin(), m_rankList.end(),
                     [this](const Engine::Ref<CharacterEntity>& c) { return c.Get() == m_player.Get(); }))
        m_rankList.emplace_back(m_player.Get());
}

// Settles how the opponents will answer once the player has. If the player is right on the last
// gate, the opponents that have a question are made to answer wrongly; otherwise a random few are
// made to answer correctly.
void LevelEntity::OnPlayerAnswer() {
    for (const auto& c : m_rankList)
        if (c && !c->IsPlayer() && !c->IsFinished()) c->SetReady();
    CharacterEntity* player = m_player.Get();
    QuestionGate* pq = player ? player->GetCurrQuestion() : nullptr;
    if (pq && IsLastQuestion(pq) && player->IsAnswerCorrect()) {
        for (const auto& c : m_rankList)
            if (c && !c->IsPlayer() && c->GetCurrQuestion())
                c->SetOverrideAnswer(c->GetCurrQuestion()->GetWrongDir());
        return;
    }
    const int size = static_cast<int>(m_rankList.size());
    // With the player among 6 ranked runners this gives 1 to 4 of the 5 opponents, so at least one
    // is left to its own answer. Below 3 runners it is 1.
    const int n = size < 3 ? 1 : 1 + Draw(size - 2);
    std::vector<CharacterEntity*> left;
    for (const auto& c : m_rankList)
        if (c && !c->IsPlayer()) left.push_back(c.Get());
    for (int i = 0; i < n && !left.empty(); ++i) {
        const int k = Draw(static_cast<int>(left.size()));
        CharacterEntity* c = left[static_cast<size_t>(k)];
        if (c->GetCurrQuestion()) c->SetOverrideAnswer(c->GetCurrQuestion()->GetCorrectDir());
        // Taking the drawn runner out prevents a second draw of it. One without a question still
        // uses up a turn.
        left.erase(left.begin() + k);
    }
}

// ---------------------------------------------------------------- ranking

int LevelEntity::QuestionGateCompare(const QuestionGate* q1, const QuestionGate* q2) {
    return QuestionGate::QuestionGateCompare(q1, q2);
}

// Copies what the ranking depends on, so that sorting need not ask the runners again.
LevelEntity::Standing LevelEntity::StandingOf(const CharacterEntity* c) {
    return {c->IsFinished(), c->GetFinishRank(), c->transform()->position().z};
}

// A negative result puts the first runner ahead. Finished runners come before those still running
// and are ordered by finishing place; the rest are ordered by distance, so z 40 beats z 35.
int LevelEntity::RankCompare(const Standing& s1, const Standing& s2) {
    if (s1.finished && s2.finished)
        return s1.finishRank < s2.finishRank ? -1 : (s1.finishRank > s2.finishRank ? 1 : 0);
    if (s1.finished != s2.finished) return s1.finished ? -1 : 1;
    return s1.z > s2.z ? -1 : (s1.z < s2.z ? 1 : 0);
}

int LevelEntity::RankCompare(const CharacterEntity* c1, const CharacterEntity* c2) {
    return RankCompare(StandingOf(c1), StandingOf(c2));
}

// Correct answers decide first, so 5 beat 4 whatever the times; on a tie the smaller time since
// finishing wins, then the smaller total answering time.
int LevelEntity::RankCompare2(const CharacterEntity* c1, const CharacterEntity* c2) {
    if (c1->GetCorrectAnswerCount() != c2->GetCorrectAnswerCount())
        return c1->GetCorrectAnswerCount() > c2->GetCorrectAnswerCount() ? -1 : 1;
    if (c1->GetTimeSinceFinished() != c2->GetTimeSinceFinished())
        return c1->GetTimeSinceFinished() < c2->GetTimeSinceFinished() ? -1 : 1;
    const float a = c1->GetTotalTimeForAnswer(), b = c2->GetTotalTimeForAnswer();
    return a < b ? -1 : (a > b ? 1 : 0);
}

void LevelEntity::UpdateRank() {
    // Entries whose runner is gone must leave first, because the code below dereferences the rest
    // unchecked.
    m_rankList.erase(std::remove_if(m_rankList.begin(), m_rankList.end(), [](const auto& c) { return !c; }),
                     m_rankList.end());
    // Each runner's standing is read once, then sorted.
    static std::vector<std::pair<Standing, CharacterEntity*>> standings;
    // The static buffer keeps its memory between calls, so last time's entries have to be cleared.
    standings.clear();
    for (const auto& c : m_rankList)
        standings.emplace_back(StandingOf(c.Get()), c.Get());
    std::sort(standings.begin(), standings.end(),
              [](const auto& a, const auto& b) { return RankCompare(a.first, b.first) < 0; });
    for (size_t i = 0; i < standings.size(); ++i)
        m_rankList[i] = standings[i].second;
    for (size_t i = 0; i < m_rankList.size(); ++i) {
        // Ranks count from 0, the leader's.
        m_rankList[i]->SetRank(static_cast<int>(i));
        // Taking the maximum means this value never falls here, even when a finished runner leaves
        // the list.
        m_lowestRank = std::max(m_lowestRank, m_rankList[i]->GetFinishRank());
    }
}

// Orders the basketball field by answers instead of track position. OnUpdate leaves this stage out
// of its own sorting, so the order set here is not overwritten each frame.
void LevelEntity::UpdateRankBasketball() {
    m_rankList.erase(std::remove_if(m_rankList.begin(), m_rankList.end(), [](const auto& c) { return !c; }),
                     m_rankList.end());
    std::sort(m_rankList.begin(), m_rankList.end(),
              [](const Engine::Ref<CharacterEntity>& a, const Engine::Ref<CharacterEntity>& b) {
                  return RankCompare2(a.Get(), b.Get()) < 0;
              });
    int finished = 0;
    for (size_t i = 0; i < m_rankList.size(); ++i) {
        m_rankList[i]->SetRank(static_cast<int>(i));
        if (m_rankList[i]->IsFinished()) ++finished;
    }
    // Zero-based like the ranks: 3 finished runners give 2, and none gives -1.
    m_lowestRank = finished - 1;
}

void LevelEntity::UpdateWinUsers() {
    // The qualifying places by the ranking: once they are all taken these are exactly the
    // runners home in time; a runner still out on the track does not go through.
    // Taken early (a page moved on before the last qualifier was home), the running ranks may
    // tie, so the places are filled by order, not by rank number: the finished first, by their
    // finish, then the others by their place on the track. The player holds one of them.
    const LevelManager* lm = LevelManager::I.Get();
    // Without a level manager there are no places, so an empty list is saved.
    const int places = lm ? lm->GetRankToWin() : 0;
    std::vector<CharacterEntity*> field;
    for (const auto& o : m_oppCharacters)
        if (o) field.push_back(o.Get());
    std::stable_sort(field.begin(), field.end(), [](const CharacterEntity* a, const CharacterEntity* b) {
        if (a->IsFinished() != b->IsFinished()) return a->IsFinished();
        return a->GetRank() < b->GetRank();
    });
    // Cleared first, so the saved list holds just the opponents chosen below. The player is not in
    // the field and is never stored here.
    UserData::ClearUsers();
    for (int i = 0; i < places && i < static_cast<int>(field.size()); ++i)
        UserData::AddUser(field[static_cast<size_t>(i)]->m_saveUser);
    UserData::SaveUsers();
}

int LevelEntity::GetNumberOfPlayerFinish() const {
    return static_cast<int>(std::count_if(m_rankList.begin(), m_rankList.end(),
                                          [](const auto& c) { return c && c->IsFinished(); }));
}

CharacterEntity* LevelEntity::GetOppCharacterByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_oppCharacters.size())) return nullptr;
    return m_oppCharacters[static_cast<size_t>(index)].Get();
}

CharacterEntity* LevelEntity::GetCharacterByIndex(int index) const {
    // The index is a position in the current ranking, whereas GetOppCharacterByIndex counts in the
    // order of creation.
    if (index < 0 || index >= static_cast<int>(m_rankList.size())) return nullptr;
    return m_rankList[static_cast<size_t>(index)].Get();
}

CharacterEntity* LevelEntity::GetFirstCharacter() const {
    return m_rankList.empty() ? nullptr : m_rankList.front().Get();
}

// Matches the finishing place, not the running rank that changes with every sort.
CharacterEntity* LevelEntity::GetCharacterByRank(int rank) const {
    for (const auto& c : m_rankList)
        if (c && c->GetFinishRank() == rank) return c.Get();
    return nullptr;
}

// Looks at opponents only, so the player is never the answer. Equal distances keep the earlier
// one, and with no opponents the result is null.
CharacterEntity* LevelEntity::GetClosestCharacter(const glm::vec3& pos) const {
    CharacterEntity* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const auto& o : m_oppCharacters) {
        if (!o) continue;
        const float d = glm::length(o->transform()->position() - pos);
        if (d < bestD) {
            bestD = d;
            best = o.Get();
        }
    }
    return best;
}

// Gives the share of the track covered, from 0 to 1. With the start at z 10 and the finish at z
// 210, a runner at z 60 gets 50 / 200 = 0.25. No finish handler or a zero span gives 0.
float LevelEntity::GetRankProgress(float posZ) const {
    if (!m_finishHandler) return 0.0f;
    const float finishZ = m_finishHandler->transform()->position().z;
    const float span = finishZ - m_startPos.z;
    if (span == 0.0f) return 0.0f;
    return std::clamp((posZ - m_startPos.z) / span, 0.0f, 1.0f);
}

// ---------------------------------------------------------------- placing

glm::vec3 LevelEntity::GetPickupPos(bool isSpeedUp) {
    const int n = static_cast<int>(m_questionGates.size());
    // Too few gates to choose from, so the answer is a point far away from the track.
    if (n < 3) return glm::vec3(1000000.0f);
    // The first gate is never picked, and with exactly 3 gates the index is fixed at 1.
    const int index = n - 3 >= 1 ? Engine::Random::Range(1, n - 2) : 1;
    // Remembered for GetKeyPos, so the pickup has to be placed before the key.
    m_pickupIndex = index;
    QuestionGate* g = m_questionGates[static_cast<size_t>(index)].Get();
    QuestionGate* next = m_questionGates[static_cast<size_t>(std::min(index + 1, n - 1))].Get();
    glm::vec3 p = g->transform()->position();
    const float d = next->transform()->position().z - p.z;
    // For gates at z 100 and 140 a speed-up lands at z 110, other pickups between 114 and 132.
    p.z += d * (isSpeedUp ? 0.25f : Engine::Random::Range(0.35f, 0.8f));
    // About half the pickups move sideways in line with one of the two answers; the rest keep the
    // gate's own x.
    if (Engine::Random::value() <= 0.5f) {
        AnswerGate* side = Engine::Random::value() < 0.5f ? g->m_leftGate.Get() : g->m_rightGate.Get();
        if (side) p.x = side->transform()->position().x;
    }
    return p;
}

glm::vec3 LevelEntity::GetKeyPos() {
    const int n = static_cast<int>(m_questionGates.size());
    if (n < 3) return glm::vec3(1000000.0f);
    int index = Engine::Random::Range(0, n - 1);
    // Draws again while the key would share the pickup's stretch. The guard ends the search after
    // 64 tries and accepts the last index.
    for (int guard = 0; index == m_pickupIndex && guard < 64; ++guard)
        index = Engine::Random::Range(0, n - 1);
    QuestionGate* g = m_questionGates[static_cast<size_t>(index)].Get();
    // Reading index + 1 relies on the integer Range leaving out its upper bound of n - 1.
    QuestionGate* next = m_questionGates[static_cast<size_t>(index + 1)].Get();
    glm::vec3 p = g->transform()->position();
    const float d = next->transform()->position().z - p.z;
    // Gates at z 100 and 140 put the key between z 126 and 132.
    p.z += d * Engine::Random::Range(0.65f, 0.8f);
    AnswerGate* side = Engine::Random::value() < 0.5f ? g->m_leftGate.Get() : g->m_rightGate.Get();
    if (side) p.x = side->transform()->position().x;
    return p;
}

void LevelSpecialEntity::GiveCoins(int coins, const glm::vec3& pos) {
    // The amount and the position are set before Play, so the burst starts with both in place.
    if (m_coinEffectHelper) m_coinEffectHelper->SetMax(coins);
    if (m_coinEffect) {
        m_coinEffect->transform()->SetPosition(pos);
        m_coinEffect->Play();
    }
}
