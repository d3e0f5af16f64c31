// Shared by every test executable: nothing yet beyond GoogleTest's own main.
