#include "runtime/form_runtime.h"
