#pragma once

// The failure value lives with the other shared mechanisms; included here by its old name.
#include "platform/DomainError.h"
