// Abstract base of cell records without incidents: one record per cell.
#pragma once

#include "framework/FCCellDetail.h"

class __FCNoInciCellDetail : public __FCCellDetail {};
