// Data, not looked at.
