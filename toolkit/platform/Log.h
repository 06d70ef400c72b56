// The toolkit's diagnostic log: printf-style lines that begin with the class and
// operation, as in "Bitmap::loadPNG() - %s". They go to stderr only when
// SORREL_TRACE is set in the environment; a test may catch them instead.
#pragma once

namespace sorrel::toolkit {

void logMessage(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

// Receives every formatted line (without a newline) in place of stderr.
using LogSink = void (*)(const char* line, void* context);

// Installs a receiver for the log lines; a null sink restores the default.
void setLogSink(LogSink sink, void* context);

} // namespace sorrel::toolkit
