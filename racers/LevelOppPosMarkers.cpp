/*
 * Makes the computer runners of a race and gives each a start marker. CreateOpps gathers the
 * markers the player does not use, hides the whole set, then for each runner takes a marker, the
 * next saved record and a template, and builds the object beside this one. In basketball it also
 * picks a new marker for the player, so m_playerPosMarker should be read after the call. The
 * returned list can be shorter than asked.
 */
#include "racers/LevelOppPosMarkers.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "progress/UserData.h"
#include "race/LevelEntity.h"
#include "racers/OppPlayer.h"
#include "racers/PosMarker.h"

#include <algorithm>

namespace {
// Gives 0 for an empty range, so the caller must still check that its list has an entry to index.
int DrawIndex(int modulo) { return modulo > 0 ? Engine::Random::Range(0, 1000000000) % modulo : 0; }
} // namespace

void LevelOppPosMarkers::Awake() {
    if (!m_markers.empty()) return;
    for (PosMarker* m : gameObject()->GetComponentsInChildren<PosMarker>(true))
        m_markers.emplace_back(m);
}

std::vector<OppPlayer*> LevelOppPosMarkers::CreateOpps(int count, LevelEntity* levelEntity) {
    const bool ordered = levelEntity && (levelEntity->IsBossMode() || levelEntity->IsBasketballMode());
    std::vector<PosMarker*> freeMarkers;
    for (const auto& m : m_markers)
        if (m && m.Get() != m_playerPosMarker.Get()) freeMarkers.push_back(m.Get());

    if (levelEntity && levelEntity->IsBasketballMode() && m_playerPosMarker) {
        freeMarkers.clear();
        const glm::vec3 p = m_playerPosMarker->transform()->localPosition();
        const int n = count + 1;
        // Spacing is at most 1 and shrinks for long rows. Three opponents: n = 4, w = 1, x = -1.5,
        // -0.5, 0.5, 1.5, and the player gets index 2 at 0.5. Nine: n = 10, w = 0.5, from -2.25 to
        // 2.25.
        const float w = std::min(5.0f / static_cast<float>(n), 1.0f);
        for (int i = 0; i < n && i < static_cast<int>(m_markers.size()); ++i) {
            PosMarker* mk = m_markers[static_cast<size_t>(i)].Get();
            if (!mk) continue;
            mk->transform()->SetLocalPosition(
                {-(static_cast<float>(count) * 0.5f * w) + w * static_cast<float>(i), p.y, p.z});
            if (i == n / 2)
                m_playerPosMarker = mk;
            else
                freeMarkers.push_back(mk);
        }
    }
    // Comes before the early return, so the markers are hidden even in a race without opponents.
    for (const auto& m : m_markers)
        if (m) m->gameObject()->SetActive(false);

    std::vector<OppPlayer*> out;
    if (count < 1 || m_markers.empty()) return out;

    const bool level1 = UserData::GetLastLevel() == 1;
    std::vector<OppTemplate> specials = level1 ? m_oppSPrefabs : std::vector<OppTemplate>{};
    std::vector<OppTemplate> templates = m_oppPrefabs;
    // Where each entry of `templates` sits in m_oppPrefabs: a record keeps that index, so a
    // returning runner wears the same body whatever was taken before it.
    std::vector<int> templateIds;
    for (int i = 0; i < static_cast<int>(m_oppPrefabs.size()); ++i)
        templateIds.push_back(i);
    std::vector<SaveUser> saved = UserData::GetSaveUsers().m_list;
    // The markers are children of this object; runners go beside it, under the level.
    Engine::Transform* holder = transform()->parent();
    const int made = std::min(count, transform()->childCount());

    for (int j = 0; j < made; ++j) {
        PosMarker* marker = nullptr;
        // A candidate leaves the list whether used or not, so the loop ends. Boss and basketball
        // races take the front one, which keeps the basketball row in left-to-right order.
        while (!freeMarkers.empty() && !marker) {
            const int k = ordered ? 0 : DrawIndex(static_cast<int>(freeMarkers.size()));
            PosMarker* candidate = freeMarkers[static_cast<size_t>(k)];
            freeMarkers.erase(freeMarkers.begin() + k);
            if (candidate && !candidate->IsMarkedForDestroy()) marker = candidate;
        }
        if (!marker)
            marker = m_markers[static_cast<size_t>(DrawIndex(static_cast<int>(m_markers.size())))].Get();

        SaveUser record;
        bool hasRecord = false;
        // Records go out in saved order, one per runner; level 1 ignores them.
        if (!level1 && !saved.empty()) {
            record = saved.front();
            saved.erase(saved.begin());
            hasRecord = true;
        }
        int c = DrawIndex(static_cast<int>(templates.size()));
        // Checked against m_oppPrefabs, not templates, because the saved index counts in the full
        // list.
        const bool returning =
            hasRecord && record.prefabID >= 0 && record.prefabID < static_cast<int>(m_oppPrefabs.size());

        const Engine::Template* chosen = nullptr;
        OppTemplate taken;
        if (!specials.empty()) {
            taken = specials.front();
            specials.erase(specials.begin());
            chosen = &taken.tmpl;
        } else if (!templates.empty()) {
            size_t idx = static_cast<size_t>(c) % templates.size();
            if (returning) {
                // With entry 0 of three used up, templateIds is {1, 2}, so prefabID 2 is found at
                // position 1. If the recorded template is gone, the random draw stands.
                const auto at = std::find(templateIds.begin(), templateIds.end(), record.prefabID);
                if (at != templateIds.end()) idx = static_cast<size_t>(at - templateIds.begin());
            }
            taken = templates[idx];
            c = templateIds[idx];
            // Both lists lose the same position to stay in step. taken is a copy, so chosen
            // outlives the erase.
            if (taken.useOnce) {
                templates.erase(templates.begin() + static_cast<std::ptrdiff_t>(idx));
                templateIds.erase(templateIds.begin() + static_cast<std::ptrdiff_t>(idx));
            }
            chosen = &taken.tmpl;
        }
        if (!chosen || !chosen->valid()) {
            Engine::Debug::LogWarning("LevelOppPosMarkers: no opponent template to build from");
            break;
        }
        Engine::GameObject* go =
            Engine::Instantiate(*chosen, marker->GetPos(), glm::quat(1, 0, 0, 0), holder);
        OppPlayer* opp = go ? go->GetComponent<OppPlayer>() : nullptr;
        if (!opp) {
            Engine::Debug::LogWarning("LevelOppPosMarkers: the opponent template has no OppPlayer");
            if (go) Engine::Object::Destroy(go);
            // Only this runner is lost, but its marker and record are already spent.
            continue;
        }
        opp->m_useOnce = taken.useOnce;
        opp->m_saveUser.ResetMe();
        go->SetName("OppPlayer_" + std::to_string(j + 1));
        if (hasRecord) opp->m_saveUser = record;
        opp->m_isReturning = hasRecord;
        // Written after the record is copied in, so a runner that got another body than recorded
        // keeps the new index.
        opp->m_saveUser.prefabID = c;
        opp->SetPosMarker(marker);
        out.push_back(opp);
    }
    return out;
}
