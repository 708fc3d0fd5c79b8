#pragma once

#include "pages/TemplateFiller.h"

// The running alert check's state as the conditions page shows it. Lives above pages/ and
// alerts/ so that neither needs the other.
AlertBanner CurrentAlertBanner();
