// The source of the precompiled-header target: it exists for its precompiled headers.
