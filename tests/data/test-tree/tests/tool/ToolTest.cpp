// Follows apps/tool.
