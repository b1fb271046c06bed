#include "progress/UIGiveCoinHandler.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/services/Haptics.h"
#include "progress/UIDiamond.h"
#include "progress/UserData.h"
#include "qv/CombineEffect.h"
#include "qv/QVAudioManager.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

// Sections: shared flight | UIGiveCoinHandler | UIGivePPHandler

namespace {

using Icons = std::vector<Engine::Ref<UIDiamond>>;

// Minimum time between two landing pulses, so a stream of coins buzzes rather than drones.
constexpr float kTapticGap = 0.075f;
constexpr float kMaxDelay = 0.35f;

UIDiamond* TakeIcon(Icons& pool, const Engine::Template& prefab, Engine::Transform* marker) {
    while (!pool.empty()) {
        UIDiamond* d = pool.back().Get();
        pool.pop_back();
        if (d) return d;
    }
    if (!prefab || !marker) return nullptr;
    Engine::GameObject* go = Engine::Instantiate(prefab, marker);
    if (!go) return nullptr;
    UIDiamond* d = go->GetComponent<UIDiamond>();
    if (!d) d = go->AddComponent<UIDiamond>();
    return d;
}

// Launches the icons and answers how many flew. Amounts: 1 each below `max`, else an equal
// whole share each and the rest on the last, so the icons carry exactly `number`.
int Launch(const glm::vec3& position, int number, int max, Icons& pool, Icons& flying,
           const Engine::Template& prefab, Engine::Transform* marker) {
    if (number <= 0) return 0;
    const int count = std::min(number, max);
    const int share = number < max ? 1 : number / max;
    int launched = 0;
    for (int i = 0; i < count; ++i) {
        UIDiamond* d = TakeIcon(pool, prefab, marker);
        if (!d) break;
        d->transform()->SetPosition(position);
        const int coins = i == count - 1 ? number - share * (count - 1) : share;
        d->Collect(coins, Engine::Random::Range(0.0f, kMaxDelay));
        flying.emplace_back(d);
        ++launched;
    }
    // Icons that could not be made carry nothing: what they would have carried goes on
    // the last one that flies.
    if (launched > 0 && launched < count) {
        int carried = 0;
        for (size_t i = flying.size() - static_cast<size_t>(launched); i + 1 < flying.size(); ++i)
            carried += flying[i]->m_coins;
        flying.back()->m_coins = number - carried;
    }
    return launched;
}

void Park(UIDiamond* d, Icons& pool) {
    d->gameObject()->SetActive(false);
    pool.emplace_back(d);
}

// One frame of every icon, last to first; `land` gets what this frame's arrivals carried,
// once (the wallet is written once a frame, however many coins land in it).
void Step(Icons& flying, Icons& pool, float& tapticCount, CombineEffect* effect,
          const std::function<void(int)>& land) {
    const float dt = Engine::Time::deltaTime();
    bool landed = false;
    int64_t carried = 0;
    for (size_t i = flying.size(); i-- > 0;) {
        UIDiamond* d = flying[i].Get();
        if (!d) {
            flying.erase(flying.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!d->OnUpdate(dt)) continue;
        flying.erase(flying.begin() + static_cast<std::ptrdiff_t>(i));
        Park(d, pool);
        carried += d->m_coins;
        landed = true;
    }
    if (!landed) {
        tapticCount += dt;
        return;
    }
    land(static_cast<int>(std::clamp<int64_t>(carried, 0, std::numeric_limits<int>::max())));
    if (tapticCount > kTapticGap) {
        Engine::Haptics::Light();
        QVAudioManager::Play("Coin"); // paced with the pulse: a stream of coins patters
        tapticCount = 0.0f;
    }
    if (effect) {
        effect->Stop(true);
        effect->Play();
    }
    tapticCount += dt;
}

// Lands everything still in flight at once.
void Settle(Icons& flying, Icons& pool, const std::function<void(int)>& land) {
    Icons rest;
    rest.swap(flying);
    for (auto& ref : rest)
        if (UIDiamond* d = ref.Get()) {
            Park(d, pool);
            land(d->m_coins);
        }
}

} // namespace

// ---- UIGiveCoinHandler ----

void UIGiveCoinHandler::GiveDiamonds(const glm::vec3& position, int number, bool minus) {
    // A new burst in the other mode must not turn the coins already flying around.
    if (minus != m_minus && !IsDone()) OnDisable();
    Launch(position, number, MAX_COINS, m_diamondPool, m_collectedDiamonds, m_uiDimondPrefab,
           m_diamondWorldMarker.Get());
    m_minus = minus;
    m_tapticCount = 1.0f;
}

void UIGiveCoinHandler::Update() {
    Step(m_collectedDiamonds, m_diamondPool, m_tapticCount, m_effect.Get(), [this](int coins) {
        if (m_minus)
            UserData::RemoveCoins(coins);
        else
            UserData::AddCoins(coins);
    });
}

void UIGiveCoinHandler::OnDisable() {
    Settle(m_collectedDiamonds, m_diamondPool, [this](int coins) {
        if (m_minus)
            UserData::RemoveCoins(coins);
        else
            UserData::AddCoins(coins);
    });
}

// ---- UIGivePPHandler ----

int UIGivePPHandler::GiveDiamonds(const glm::vec3& position, int number, bool /*minus*/) {
    const int launched = Launch(position, number, MAX_PP, m_PPPool, m_collectedPPs, m_uiDimondPrefab,
                                m_diamondWorldMarker.Get());
    m_tapticCount = 1.0f;
    return launched;
}

void UIGivePPHandler::Update() {
    Step(m_collectedPPs, m_PPPool, m_tapticCount, m_effect.Get(), [](int) {});
}

void UIGivePPHandler::OnDisable() {
    Settle(m_collectedPPs, m_PPPool, [](int) {});
}
