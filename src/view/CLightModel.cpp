/*
 * Creates reference-counted light models; the private constructor makes Create the way in.
 */
#include "view/CLightModel.h"

krt::Ref<CLightModel> CLightModel::Create()
{
    return krt::Ref<CLightModel>::Adopt(new CLightModel);
}
