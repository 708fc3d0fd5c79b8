#pragma once

// Flags of the start-up sequence, all false until set. DelayOnStart and DisableLoadScreen live
// with the options (config/Options.h); NewInstallation with the city list.
extern bool InStartup;     // the main window is being created for the first time
extern bool StartHidden;   // [WindowState] StartHidden: only the tray icon shows at start
extern bool AfterUpdate;   // "/afterupdate": the first showing announces a finished update
extern bool Resuming;      // "--resume": a resident started anew in the tray (Temp/resume.json)
extern bool ExitRequested; // "/exit": start-up stops and the program ends
