// SPDX-License-Identifier: MIT
// The windowing layer as the program's code sees it.
#pragma once

#include "application.h"
#include "classes.h"
#include "exceptions.h"
#include "forms.h"
#include "graphics.h"
#include "random_numbers.h"
#include "runtime_operations.h"
#include "timer.h"
