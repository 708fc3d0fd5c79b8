#include "config/CityListModel.h"

CityListModel& CityListModel::Instance()
{
    static CityListModel model;
    return model;
}
