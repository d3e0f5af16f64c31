// A folder of code.
