#pragma once

#include "pages/TemplateFiller.h"

// The template filler on the running program's state: the weather record, the current city's
// office code, the icon pack setting and the skin colours. The alert state comes from the caller
// (update/CurrentAlertBanner.h), since the alert check sits beside the pages, not below them.

// Everything a fill reads, as it stands now.
TemplateValues CurrentTemplateValues(const AlertBanner& alert);
// Writes both template pages again (a new skin, skins switched on or off).
void RefillTemplatePages(const AlertBanner& alert);
