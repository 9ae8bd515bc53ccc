// The log of the fuzz targets: they feed the decoders garbage on purpose, so lines are dropped.
// It stands in for the engine's log, which would bring the whole engine into the fuzz build.
#include "platform/engine/Log.h"

void Log::Info(std::string_view, SourceFile) {}

void Log::Error(std::string_view, SourceFile) {}
