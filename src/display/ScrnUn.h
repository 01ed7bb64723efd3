// ScrnUn: the run screen's pointer handler.
#pragma once

#include <cstdint>

namespace ScrnUn {

void keycombo();
void WhatFunction();
void ClrKybdQueue();

}  // namespace ScrnUn
