// The menu's enabled and checked states, kept in step with the catalogue.
#pragma once

void UpdateMenuState();
