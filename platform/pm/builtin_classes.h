// The window classes every program has without registering them.
#pragma once

namespace pm {

// Registers the built-in classes from one table; WinInitialize calls it once.
void registerBuiltinClasses();

}  // namespace pm
