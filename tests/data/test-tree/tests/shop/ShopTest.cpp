// Follows src/shop.
