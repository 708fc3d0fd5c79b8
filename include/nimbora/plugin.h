/*
 * Nimbora plug-in interface.
 *
 * A plug-in is a shared library whose file name ends in ".MAX" (any letter case). It exports one
 * function, NIMBORA_PLUGIN_QUERY_NAME, that returns its descriptor. Everything a plug-in and
 * the program exchange is declared here; docs/plugins.md explains the rules.
 *
 * Plain C, no dependencies. All text is UTF-8 and NUL-terminated. Every call between the
 * program and a plug-in happens on the program's main thread.
 */
#ifndef NIMBORA_PLUGIN_H
#define NIMBORA_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever a structure below changes. The program loads only plug-ins built against
 * the same number. */
#define NIMBORA_PLUGIN_ABI_VERSION 1

/* The exported query function: `const nimbora_plugin *nimbora_plugin_query(void);` */
#define NIMBORA_PLUGIN_QUERY_NAME "nimbora_plugin_query"

#if defined(_WIN32)
#define NIMBORA_PLUGIN_EXPORT __declspec(dllexport)
#else
#define NIMBORA_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

/* Return values of init. */
#define NIMBORA_PLUGIN_OK 0
#define NIMBORA_PLUGIN_FAILED 1

/* Plug-in types. */
typedef enum nimbora_plugin_type
{
    NIMBORA_PLUGIN_SMALL = 1,
    NIMBORA_PLUGIN_NORMAL = 2
} nimbora_plugin_type;

/* The 45 text slots of the weather record, in their fixed order. */
typedef enum nimbora_weather_slot
{
    NIMBORA_SLOT_HUMIDITY = 0,
    NIMBORA_SLOT_VISIBILITY = 1,
    NIMBORA_SLOT_ALERT_HEADLINE = 2,
    NIMBORA_SLOT_TEMP_UNIT = 3,     /* "F" or "C" */
    NIMBORA_SLOT_DISTANCE_UNIT = 4, /* "Mi" or "km" */
    NIMBORA_SLOT_SPEED_UNIT = 5,    /* "Mph" or "Kph" */
    NIMBORA_SLOT_SPARE_UNIT = 6,
    NIMBORA_SLOT_PRESSURE_UNIT = 7, /* "In" or "mb" */
    NIMBORA_SLOT_CONDITIONS = 8,
    NIMBORA_SLOT_PRESSURE_TREND = 9, /* "Steady", "Falling" or "Rising" */
    NIMBORA_SLOT_WIND_SPEED = 10,
    NIMBORA_SLOT_WIND_GUST = 11,
    NIMBORA_SLOT_WIND_DIRECTION = 12, /* compass point */
    NIMBORA_SLOT_PRESSURE = 13,
    NIMBORA_SLOT_PREVIOUS_PRESSURE = 14,
    NIMBORA_SLOT_RESERVED_15 = 15,
    NIMBORA_SLOT_DEW_POINT = 16,
    NIMBORA_SLOT_RESERVED_17 = 17,
    NIMBORA_SLOT_TEMPERATURE = 18,
    NIMBORA_SLOT_RESERVED_19 = 19,
    NIMBORA_SLOT_FEELS_LIKE = 20,
    NIMBORA_SLOT_UV_INDEX = 21,
    NIMBORA_SLOT_UV_TEXT = 22,
    NIMBORA_SLOT_OBSERVED_AT = 23,
    NIMBORA_SLOT_DOWNLOADED_AT = 24,
    NIMBORA_SLOT_SUNSET = 25,
    NIMBORA_SLOT_SUNRISE = 26,
    NIMBORA_SLOT_ICON_NAME = 27,
    NIMBORA_SLOT_ICON_URL = 28,
    NIMBORA_SLOT_CITY_NAME = 29,
    NIMBORA_SLOT_LATITUDE = 30,
    NIMBORA_SLOT_LONGITUDE = 31,
    NIMBORA_SLOT_ZONE = 32,
    NIMBORA_SLOT_OBSERVATION_TIME = 33,
    NIMBORA_SLOT_WIND_DEGREES = 34,
    NIMBORA_SLOT_RESERVED_35 = 35,
    NIMBORA_SLOT_MOON_TEXT = 36,
    NIMBORA_SLOT_RESERVED_37 = 37,
    NIMBORA_SLOT_RESERVED_38 = 38,
    NIMBORA_SLOT_PAGE_TIME = 39,
    NIMBORA_SLOT_MORE_INFO_URL = 40,
    NIMBORA_SLOT_AREA_DESCRIPTION = 41,
    NIMBORA_SLOT_ELEVATION = 42,
    NIMBORA_SLOT_ELEVATION_UNIT = 43,
    NIMBORA_SLOT_RESERVED_44 = 44,
    NIMBORA_WEATHER_SLOT_COUNT = 45
} nimbora_weather_slot;

/* The program's own name of a slot ("Humidity", "Temperature", ...), or NULL out of range. */
static inline const char* nimbora_weather_slot_name(int slot)
{
    static const char* const names[NIMBORA_WEATHER_SLOT_COUNT] = {
        "Humidity",    "Visibility",      "AlertHeadline", "TempUnit",        "DistanceUnit",
        "SpeedUnit",   "SpareUnit",       "PressureUnit",  "Conditions",      "PressureTrend",
        "WindSpeed",   "WindGust",        "WindDirection", "Pressure",        "PreviousPressure",
        "Reserved15",  "DewPoint",        "Reserved17",    "Temperature",     "Reserved19",
        "FeelsLike",   "UvIndex",         "UvText",        "ObservedAt",      "DownloadedAt",
        "Sunset",      "Sunrise",         "IconName",      "IconUrl",         "CityName",
        "Latitude",    "Longitude",       "Zone",          "ObservationTime", "WindDegrees",
        "Reserved35",  "MoonText",        "Reserved37",    "Reserved38",      "PageTime",
        "MoreInfoUrl", "AreaDescription", "Elevation",     "ElevationUnit",   "Reserved44",
    };
    return slot >= 0 && slot < NIMBORA_WEATHER_SLOT_COUNT ? names[slot] : (const char*)0;
}

/* The current weather. Every slot of `text` points at UTF-8 text (never NULL; "" when empty). The record
 * and its texts belong to the program and are valid only during the call that hands them over:
 * copy what you want to keep. */
typedef struct nimbora_weather
{
    const char* text[NIMBORA_WEATHER_SLOT_COUNT]; /* indexed by nimbora_weather_slot */
    uint8_t alert_active;                         /* 1 while a weather alert is in force */
} nimbora_weather;

/* Called when the user picks a plug-in's menu entry. */
typedef void (*nimbora_action_fn)(void* user_data);

/* What the program offers a plug-in. Valid from init until shutdown returns. */
typedef struct nimbora_host
{
    uint32_t abi_version; /* NIMBORA_PLUGIN_ABI_VERSION of the program */
    void* host_context;   /* pass back to every function below */

    /* Appends an entry to the "Plugins" menu. `checked` and `enabled` are 0 or 1. `on_click`
     * is called with `user_data` when the entry is picked. Returns 0, or -1 when refused. */
    int (*add_menu_action)(void* host_context, const char* caption, int checked, int enabled,
                           nimbora_action_fn on_click, void* user_data);
    /* Appends a line to the program's error log, marked with the plug-in's name. */
    void (*log_line)(void* host_context, const char* text);
    /* The weather record as it is now, valid until the calling function returns. */
    const nimbora_weather* (*current_weather)(void* host_context);
    /* Shows a short confirmation in the main window's status line ("Copied."), one line of UTF-8
     * text; control characters are dropped. May be null in a program older than this header:
     * test it before the call. */
    void (*show_status)(void* host_context, const char* text);
} nimbora_host;

typedef struct nimbora_message_handler nimbora_message_handler;

/* A message handler. `sender` is the handler itself (its `context` is yours). Set *handled to
 * 1 to stop the plug-in's later handlers for this message. `weather` may be NULL. */
typedef void (*nimbora_message_fn)(const nimbora_message_handler* sender, const char* message, int* handled,
                                   const nimbora_weather* weather);

struct nimbora_message_handler
{
    nimbora_message_fn handle; /* NULL: no handler */
    void* context;
    int enabled; /* 0: skipped; may be changed by the plug-in at any time */
};

/* The descriptor a plug-in returns from its query function. It must stay valid (static
 * storage) until shutdown returns; the program reads `active` and the handlers' `enabled`
 * flags each time it sends a message, so a plug-in may change them. */
typedef struct nimbora_plugin
{
    uint32_t abi_version; /* NIMBORA_PLUGIN_ABI_VERSION; must be the first member */
    int32_t type;         /* nimbora_plugin_type */
    const char* name;     /* unique among the loaded plug-ins */
    const char* version;  /* free text, e.g. "1.0" */
    void* context;        /* passed to init, can_unload and shutdown */
    int active;           /* 0: receives no messages */

    /* NIMBORA_PLUGIN_OK, or anything else to refuse loading (then shutdown is not called:
     * free what init took before returning). May be NULL. */
    int (*init)(void* context, const nimbora_host* host);

    /* Offered every message first. */
    nimbora_message_handler on_message;
    /* Then, while the message is not handled, the enabled handlers of the first collection in
     * order, then those of the second. */
    const nimbora_message_handler* first_handlers;
    uint32_t first_count;
    const nimbora_message_handler* second_handlers;
    uint32_t second_count;

    /* Nonzero when the plug-in may be unloaded now; NULL means yes. Ignored when the program
     * ends. */
    int (*can_unload)(void* context);
    /* Last call before the library is released. May be NULL. */
    void (*shutdown)(void* context);
} nimbora_plugin;

typedef const nimbora_plugin* (*nimbora_plugin_query_fn)(void);

#ifdef __cplusplus
}
#endif

#endif /* NIMBORA_PLUGIN_H */
