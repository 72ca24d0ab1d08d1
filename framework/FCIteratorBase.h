// Abstract base of the framework's containers.
#pragma once

#include "framework/FCBase.h"

class __FCIteratorBase : public __FCBase {};
