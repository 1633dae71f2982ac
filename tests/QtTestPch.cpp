// Compiles the precompiled header the Qt test programs share.
