#include "fullwidth.h"
