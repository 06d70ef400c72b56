// Diagnostics: printf-style messages starting with "Class::operation() - ".
// They go to stderr only when SORREL_TRACE is set in the environment.
#pragma once

namespace sorrel::plugin {

void trace(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

} // namespace sorrel::plugin
