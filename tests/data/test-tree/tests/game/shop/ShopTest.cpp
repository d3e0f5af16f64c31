// Follows neither: there is no src/game/shop.
