// Compiled only to build a shared precompiled header (see JvTargets.cmake).
