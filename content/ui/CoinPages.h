#pragma once
// Layouts of the coin and cash widgets and pages: the coin counter and the fly-ins any page
// can place, the cash balance text, the cash-add and cash-redeem pages and the coin bet page.
//
//   UIDiamondText* counter = UIRoot::BuildCoinCounter(*page, {300.0f, 860.0f});
//   page->m_coinHandler = UIRoot::BuildCoinFlyIn(*page, counter);
//
// Sections: widgets | pages
#include <glm/vec2.hpp>

namespace Engine {
class GameObject;
}
class UIDiamondText;
class UIGiveCoinHandler;
class UIGivePPHandler;
class UIPPText;

namespace UIRoot {

// ---- widgets ----

// A coin counter ("CoinCounter": a pill with the coin icon and "<sprite=0> 1,234") centred
// at `pos` under `parent`; the icon is the fly-in target.
UIDiamondText* BuildCoinCounter(Engine::GameObject& parent, glm::vec2 pos);
// A coin fly-in on `page` ("CoinFlyIn") whose icons fly to `counter`.
UIGiveCoinHandler* BuildCoinFlyIn(Engine::GameObject& page, UIDiamondText* counter);
// A cash balance text ("CashCounter": the cash icon and "12.50USD") centred at `pos`.
UIPPText* BuildCashCounter(Engine::GameObject& parent, glm::vec2 pos);
// A cash fly-in on `page` ("CashFlyIn") whose icons fly to `counter`'s icon.
UIGivePPHandler* BuildCashFlyIn(Engine::GameObject& page, UIPPText* counter);

// ---- pages ----

void BuildPPAdd(Engine::GameObject& root);
void BuildPPRedeem(Engine::GameObject& root);
void BuildBetCoins(Engine::GameObject& root);

} // namespace UIRoot
