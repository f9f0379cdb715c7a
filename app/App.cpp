#include "app/App.h"

#include <utility>

namespace squish {

App::App(LaunchOptions options) : options(std::move(options)) {}

int App::Run() { return ExitOk; }

}  // namespace squish
