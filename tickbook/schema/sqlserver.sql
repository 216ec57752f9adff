-- The reference tables of the work orders.

CREATE TABLE [GeneralContractorList] (
    [CompanyID] int NOT NULL,
    [SalesRankingLY] int NULL,
    [OrderNumber] int NULL,
    [HideFlag] int NULL,
    [PrefectureID] int NULL,
    [CompanyName] nvarchar(200) NULL,
    [CompanyNameRuby] nvarchar(200) NULL,
    [PostNo] nvarchar(200) NULL,
    [Address] nvarchar(200) NULL,
    PRIMARY KEY ([CompanyID])
);

CREATE TABLE [OrderTypeList] (
    [OrderType] int NOT NULL,
    [Name] nvarchar(100) NULL,
    [OmittedName] nvarchar(100) NULL,
    [CategoryID] int NULL,
    PRIMARY KEY ([OrderType])
);

CREATE TABLE [OrderTypeMaster] (
    [CategoryID] int NOT NULL,
    [Category] nvarchar(100) NULL,
    PRIMARY KEY ([CategoryID])
);

CREATE TABLE [StructureStyleList] (
    [StructureStyleID] int NOT NULL,
    [StructureStyleName] nvarchar(200) NULL,
    [CategoryID] int NULL,
    PRIMARY KEY ([StructureStyleID])
);

CREATE TABLE [StructureStyleMaster] (
    [CategoryID] int NOT NULL,
    [Category] nvarchar(100) NULL,
    PRIMARY KEY ([CategoryID])
);

CREATE TABLE [UseList] (
    [UseID] int NOT NULL,
    [ParentID] int NULL,
    [Name] nvarchar(60) NULL,
    [CategoryID] int NULL,
    PRIMARY KEY ([UseID])
);

CREATE TABLE [UseListMaster] (
    [CategoryID] int NOT NULL,
    [Category] nvarchar(100) NULL,
    PRIMARY KEY ([CategoryID])
);

