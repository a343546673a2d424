#include "number_to_text.h"
