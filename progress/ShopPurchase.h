#pragma once
// A purchase in the shop: the price leaves the wallet and the item becomes owned and worn
// in one write of the store, so a game killed at any moment never keeps an item it did not
// pay for, nor loses coins for an item it does not have.
#include "platform/runtime/RuntimeLocal.h"

class ShopPurchase {
public:
    enum class Item { Shape, Colour, Special, Dance };

    // Coins paid in the shop since the game started (the built-in player reports them).
    static inline Engine::RuntimeLocal<int> _coinsSpent{0};

    // Pays `price` for item `id` and selects it: a shape as the worn shape skin, a colour as
    // the colour (going back to `shapeAfterColour` when that is a shape, -1 to keep the
    // skin), a special skin as the worn skin, a dance as the win dance. False, and nothing
    // changed, when the wallet is short or the store could not take the write.
    static bool Buy(Item item, int id, int price, int shapeAfterColour = -1);
};
