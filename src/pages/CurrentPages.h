#pragma once

#include "pages/TemplateFiller.h"

// The template filler on the running program's state: the weather record, the current city's
// office code, the icon pack setting, the skin colours and the alert state.

// The alert state as the conditions page shows it.
AlertBanner CurrentAlertBanner();
// Everything a fill reads, as it stands now.
TemplateValues CurrentTemplateValues();
// FillTemplate with the current state (callers ignore the result).
bool FillTemplate(const QString& templatePath, const QString& outputPath);
// Writes the conditions page again unless the last update failed (so the alert banner follows
// the alert state after the user has looked at the alert).
void RefreshConditionsPage();
// Writes both template pages again (a new skin, skins switched on or off).
void RefillTemplatePages();
