/*
 * Builds an AlertBanner from the alert processor's file path, previous alert text and unseen flag.
 */
#include "update/CurrentAlertBanner.h"

#include "alerts/AlertProcessor.h"

AlertBanner CurrentAlertBanner()
{
    const AlertProcessor& alerts = AlertProcessor::Instance();
    return {alerts.AlertFilePath, alerts.PreviousAlertText, alerts.AlertUnseen};
}
